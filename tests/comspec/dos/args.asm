; ARGS.COM: a tiny DOS program for the launcher's tests. It writes its
; command tail and the current drive and directory to ARGS.TXT in the
; current directory, prints one line and ends with status 0. DOS loads a
; .COM image under an .EXE name as well (no MZ header), so the tests also
; use it as SILT.EXE.
        org 100h

start:  mov ah, 3Ch             ; create ARGS.TXT
        xor cx, cx
        mov dx, file_name
        int 21h
        jc failed
        mov [handle], ax

        mov dx, tail_label      ; TAIL=[ ... ]
        mov cx, tail_label_end - tail_label
        call write
        mov dx, 81h
        xor ch, ch
        mov cl, [80h]
        call write
        mov dx, tail_end
        mov cx, tail_end_end - tail_end
        call write

        mov ah, 19h             ; DIR=X:\...
        int 21h
        add al, 'A'
        mov [drive], al
        mov ah, 47h
        xor dl, dl
        mov si, directory
        int 21h
        mov di, directory       ; length of the ASCIIZ directory
        xor cx, cx
.count: cmp byte [di], 0
        je .counted
        inc di
        inc cx
        jmp .count
.counted:
        push cx
        mov dx, dir_label
        mov cx, dir_label_end - dir_label
        call write
        pop cx
        mov dx, directory
        call write
        mov dx, line_end
        mov cx, 2
        call write

        mov ah, 3Eh
        mov bx, [handle]
        int 21h

        mov ah, 09h
        mov dx, greeting
        int 21h
        mov ax, 4C00h
        int 21h

failed: mov ax, 4C01h
        int 21h

; Writes CX bytes at DS:DX to the file.
write:  mov ah, 40h
        mov bx, [handle]
        int 21h
        ret

file_name       db 'ARGS.TXT', 0
tail_label      db 'TAIL=['
tail_label_end:
tail_end        db ']', 13, 10
tail_end_end:
dir_label       db 'DIR='
drive           db 'C', ':\'
dir_label_end:
line_end        db 13, 10
greeting        db 'ARGS hat seine Befehlszeile gespeichert.', 13, 10, '$'
handle          dw 0
directory       times 65 db 0
