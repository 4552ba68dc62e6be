; LINES60.COM: prints 60 numbered lines ("Zeile 01" to "Zeile 60"), more
; than one screen holds, and a last line "fertig.".
        org 100h

        mov cx, 60
.line:  mov ah, 09h
        mov dx, line
        int 21h
        inc byte [ones]         ; count up the two digits
        cmp byte [ones], '9'
        jbe .next
        mov byte [ones], '0'
        inc byte [tens]
.next:  loop .line
        mov ah, 09h
        mov dx, done
        int 21h
        mov ax, 4C00h
        int 21h

line    db 'Zeile '
tens    db '0'
ones    db '1', 13, 10, '$'
done    db 'fertig.', 13, 10, '$'
