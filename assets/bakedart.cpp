// Links the picture pack into the program as it is; the game wraps its rows instead of reading a copy.
asm(".section .rodata.velora_art, \"a\"\n"
    ".balign 64\n"
    ".globl velora_baked_art\n"
    "velora_baked_art:\n"
    ".incbin \"" VELORA_ART_PACK "\"\n"
    ".globl velora_baked_art_end\n"
    "velora_baked_art_end:\n"
    ".previous\n");
