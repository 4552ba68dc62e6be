; WAIT2.COM: prints a line, waits two seconds by the BIOS clock (37 ticks of
; 18.2 a second) without reading the keyboard, and prints "fertig.", as a
; long run of SILT or FB does while the sysop types.
        org 100h

        mov ah, 09h
        mov dx, waiting
        int 21h
        xor ah, ah              ; BIOS ticks since midnight in CX:DX
        int 1Ah
        add dx, 37
        mov bx, dx
.wait:  xor ah, ah
        int 1Ah
        cmp dx, bx
        jb .wait
        mov ah, 09h
        mov dx, done
        int 21h
        mov ax, 4C00h
        int 21h

waiting db 'WAIT2 wartet 2 Sekunden.', 13, 10, '$'
done    db 'fertig.', 13, 10, '$'
