% COLOURS.CTL: Farben der Caldern-Demo-Mailbox.

Colours Section
        Menu Name               Yellow
        Menu Highlight          Yellow
        Menu Option             Gray
        File Name               Yellow
        File Size               Magenta
        File Date               Green
        File Description        Cyan
        Msg From Text           Cyan
        Msg To Text             Cyan
        Msg Subject Text        Yellow
End Colours Section
