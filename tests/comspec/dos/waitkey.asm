; WAITKEY.COM: asks for a key and waits for it, as an interactive DOS program
; does. It first creates WAITING.TXT in the current directory, so that a
; test knows from outside that it now waits; the tests end it from there.
        org 100h

        mov ah, 3Ch             ; create and close WAITING.TXT
        xor cx, cx
        mov dx, marker
        int 21h
        jc .ask
        mov bx, ax
        mov ah, 3Eh
        int 21h
.ask:   mov ah, 09h
        mov dx, question
        int 21h
        mov ah, 08h             ; read a key without echo
        int 21h
        mov ax, 4C00h
        int 21h

marker   db 'WAITING.TXT', 0
question db 'Taste?', 13, 10, '$'
