% MSGAREA.CTL: Nachrichtenbereiche der Caldern-Demo-Mailbox.

MsgArea 1
        ACS             Normal
        Desc            Allgemeines Geplauder
        Style           Squish Local
        Path            C:\MAX\MSG\ALLGEM
End MsgArea

MsgArea 2
        ACS             Normal
        Desc            Fragen an den Sysop
        Style           Squish Local Private
        Path            C:\MAX\MSG\SYSOP
End MsgArea
