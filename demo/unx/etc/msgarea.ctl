% msgarea.ctl: Nachrichtenbereiche der Caldern-Demo-Mailbox.

MsgArea 1
        ACS             Normal
        Desc            Allgemeines Geplauder
        Style           Squish Local
        Path            @MAX@/msg/allgem
End MsgArea
