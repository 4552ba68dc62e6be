% reader.ctl: der Offline-Reader der Caldern-Demo-Mailbox.

Reader Section
        Archivers       @MAX@/etc/compress.cfg
        Packet Name     CALDEMO
        Work Directory  @MAX@/tmp/reader/
End Reader Section
