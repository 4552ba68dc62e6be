% language.ctl: Sprachdateien der Caldern-Demo-Mailbox.

Language Section
        Language        english
End Language Section
