; EXIT7.COM: prints one line and ends with exit code 7, as a DOS program
; reports a failure to the batch file or program that ran it.
        org 100h

        mov ah, 09h
        mov dx, message
        int 21h
        mov ax, 4C07h
        int 21h

message db 'EXIT7 endet mit Code 7.', 13, 10, '$'
