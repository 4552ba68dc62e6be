% FILEAREA.CTL: Dateibereiche der Caldern-Demo-Mailbox.
%
% Die Bereiche liegen unter C:\MAX\FILE. Download nennt das Verzeichnis
% eines Bereichs, relativ zu C:\MAX oder ganz; dorthin kopiert CALDERN
% beim Upload (Wahl C). Wahl A hÑngt die Bereiche einer CD-ROM unten an.

Area 1
        FileInfo        Allgemeine Dateien
        FileAccess      Normal
        FileList        C:\MAX\FILE\ALLGEM\FILES.BBS
        Download        FILE\ALLGEM\
        Upload          C:\MAX\FILE\UPLOAD\
End Area

Area 2
        FileInfo        Werkzeuge fÅr den Sysop
        FileAccess      Normal
        FileList        C:\MAX\FILE\TOOLS\FILES.BBS
        Download        FILE\TOOLS\
        Upload          C:\MAX\FILE\UPLOAD\
End Area

Area 3
        FileInfo        Neue Uploads
        FileAccess      Normal
        FileList        C:\MAX\FILE\UPLOAD\FILES.BBS
        Download        FILE\UPLOAD\
        Upload          C:\MAX\FILE\UPLOAD\
End Area

