; NOISE.COM: output no terminal may receive raw. A line of CP437 box art, an
; ESC sequence that would clear a terminal, a bell, every byte from 00h to
; FFh (1Ah among them), then 1 MB of text: 16384 lines of 64 bytes.
        org 100h

        mov dx, head            ; box art, ESC [2J, BEL, CR LF
        mov cx, head_end - head
        call write
        xor al, al              ; the 256 byte values
        mov di, bytes
.fill:  stosb
        inc al
        jnz .fill
        mov dx, bytes
        mov cx, 256
        call write
        mov dx, crlf
        mov cx, 2
        call write
        mov si, 16384           ; 1 MB of lines
.bulk:  mov dx, bulk
        mov cx, bulk_end - bulk
        call write
        dec si
        jnz .bulk
        mov dx, done
        mov cx, done_end - done
        call write
        mov ax, 4C00h
        int 21h

; Writes CX bytes at DS:DX to standard output.
write:  mov ah, 40h
        mov bx, 1
        int 21h
        ret

head    db 0C9h, 0CDh, 0CDh, 0BBh, ' Kasten ', 1Bh, '[2J', 07h, 13, 10
head_end:
crlf    db 13, 10
bulk    db '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz', 13, 10
bulk_end:
done    db 'fertig.', 13, 10
done_end:
bytes:
