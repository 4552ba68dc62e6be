% READER.CTL: der Offline-Reader der Caldern-Demo-Mailbox.

Reader Section
        Archivers       C:\MAX\COMPRESS.CFG
        Packet Name     CALDEMO
        Work Directory  C:\MAX\RDRWORK\
        Max Messages    500
End Reader Section
