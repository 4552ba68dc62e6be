% colors.ctl: Farben der Caldern-Demo-Mailbox.

Colours Section
        Menu Name               Yellow
        Menu Highlight          Yellow
        File Name               Yellow
        File Description        Cyan
End Colours Section
