% PROTOCOL.CTL: externe šbertragungsprotokolle der Caldern-Demo-Mailbox.

Protocol Zmodem
        Type            Batch
        LogFile         C:\MAX\ZMODEM.LOG
        DescriptWord    DSZ
        Upload          C:\DSZ\DSZ.COM port %P rz %v
        Download        C:\DSZ\DSZ.COM port %P sz @%K
End Protocol
