% filearea.ctl: Dateibereiche der Caldern-Demo-Mailbox (Maximus fÅr Unix).
%
% Die neuere Schreibweise (FileArea ... End FileArea), LF als Zeilenende und
% Pfade des Rechners, so wie Maximus fÅr Unix sie liest. Wahl A hÑngt die
% Bereiche einer CD-ROM in derselben Form unten an.

FileArea 1
        ACS             Normal
        Desc            Allgemeine Dateien
        Download        @MAX@/file/allgem/
        Upload          @MAX@/file/upload/
End FileArea

FileArea 2
        ACS             Normal
        Desc            Werkzeuge fÅr den Sysop
        Download        @MAX@/file/tools/
        Upload          @MAX@/file/upload/
End FileArea

FileArea 3
        ACS             Normal
        Desc            Neue Uploads
        Download        @MAX@/file/upload/
        Upload          @MAX@/file/upload/
End FileArea
