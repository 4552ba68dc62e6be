% MAX.CTL: Hauptsteuerdatei der Caldern-Demo-Mailbox.
% SILT Åbersetzt diese Datei und alle, die sie einbindet.

System Section
        Name            Caldern Demo-Mailbox
        SysOp           Erika Sommerfeld
        Path System     C:\MAX\
        Path Misc       C:\MAX\MISC\
        Path Language   C:\MAX\LANG\
        Path Temp       C:\MAX\TEMP\
        File Log        C:\MAX\MAX.LOG
        Log Mode        Verbose
        Video           IBM
End System Section

Session Section
        Logon Level     Normal
        Logon TimeLimit 30
        Min Logon Baud  2400
        Local Editor    C:\EDIT.EXE
End Session Section

Include menus.ctl
Include msgarea.ctl
Include filearea.ctl
Include protocol.ctl
Include language.ctl
Include colours.ctl
Include reader.ctl
