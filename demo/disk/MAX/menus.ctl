% MENUS.CTL: MenÅs der Caldern-Demo-Mailbox.

Menu MAIN
        Title           HauptmenÅ (%t Minuten Åbrig)
        MenuLength      12
        Msg_Area        Normal  "Nachrichten"
        File_Area       Normal  "Dateien"
        Display_Menu    FILE    Normal  "DateimenÅ"
        Userlist        Normal  "Teilnehmerliste"
        Goodbye         Normal  "Abmelden"
End Menu

Menu FILE
        Title           DateimenÅ (%t Minuten Åbrig)
        File_Locate     Normal  "Suchen"
        File_Titles     Normal  "Liste"
        File_Download   Normal  "Download"
        File_Upload     Normal  "Upload"
        Display_Menu    MAIN    Normal  "HauptmenÅ"
End Menu
