# Writes the position file INPUT into OUTPUT as one C++ string constant.
file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "// Generated from suite.txt at build time.\n")
file(APPEND ${OUTPUT} "extern const char* const BUILTIN_SUITE;\n")
file(APPEND ${OUTPUT} "const char* const BUILTIN_SUITE = R\"KORVESSA_SUITE(${text})KORVESSA_SUITE\";\n")
