% max.ctl: Hauptsteuerdatei der Caldern-Demo-Mailbox (Maximus fÅr Unix).
% silt Åbersetzt sie samt allem, was sie einbindet: cd @MAX@ && bin/silt etc/max -x
% Pfade sind Pfade des Rechners; setup-demo setzt das Verzeichnis der Demo ein.

System Section
        Name            Caldern Demo-Mailbox
        SysOp           Erika Sommerfeld
        Path System     @MAX@/
        Path Misc       @MAX@/etc/misc/
        Path Language   @MAX@/etc/lang/
        Path Temp       @MAX@/tmp/
        File Log        @MAX@/log/max.log
        Log Mode        Verbose
End System Section

Session Section
        Logon Level     Normal
        Logon TimeLimit 30
        FileData        @MAX@/etc/filearea
End Session Section

Include etc/menus.ctl
Include etc/msgarea.ctl
Include etc/filearea.ctl
Include etc/protocol.ctl
Include etc/language.ctl
Include etc/colors.ctl
Include etc/reader.ctl
