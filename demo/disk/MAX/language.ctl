% LANGUAGE.CTL: Sprachdateien der Caldern-Demo-Mailbox.
% Die erste Sprache gilt fÅr neue Anrufer.

Language Section
        Language        Deutsch
        Language        English
End Language Section
