F:\SPIELE\          0 Spiele fÅr DOS
F:\TOOLS\           0 Werkzeuge und Hilfsprogramme
F:\TOOLS\PACKER\    0 Packer und Entpacker
