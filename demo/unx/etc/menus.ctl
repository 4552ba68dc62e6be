% menus.ctl: Mens der Caldern-Demo-Mailbox.

Menu MAIN
        Title           Hauptmen (%t Minuten brig)
        File_Area       Normal  "Dateien"
        Display_Menu    FILE    Normal  "Dateimen"
        Goodbye         Normal  "Abmelden"
End Menu

Menu FILE
        Title           Dateimen (%t Minuten brig)
        File_Locate     Normal  "Suchen"
        File_Titles     Normal  "Liste"
        File_Download   Normal  "Download"
        File_Upload     Normal  "Upload"
        Display_Menu    MAIN    Normal  "Hauptmen"
End Menu
