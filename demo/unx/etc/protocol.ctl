% protocol.ctl: externe šbertragungsprotokolle der Caldern-Demo-Mailbox.

Protocol Zmodem
        Type            Batch
        LogFile         @MAX@/log/zmodem.log
        DescriptWord    DSZ
        Upload          /usr/bin/rz %v
        Download        /usr/bin/sz @%K
End Protocol
