# Writes a C++ source that holds files as byte arrays, for resources compiled into the
# program. Run with cmake -P, given:
#   OUTPUT  the source to write
#   SYMBOL  the name of the table of embedded files
#   INPUTS  the files, separated by "|", in the order of the table
# The table is a null-terminated array of EmbeddedFile (embeddedfile.h).
string(REPLACE "|" ";" inputs "${INPUTS}")
set(body "// Generated at build time from the files named below; do not edit.\n")
string(APPEND body "#include \"embeddedfile.h\"\n\nnamespace {\n")
set(table "")
set(index 0)
foreach(input IN LISTS inputs)
  if(NOT EXISTS "${input}")
    continue()
  endif()
  get_filename_component(name "${input}" NAME)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  "
         bytes "${bytes}")
  string(APPEND body "// ${name}\nconst unsigned char file${index}[${size}] = {\n  ${bytes}\n};\n")
  string(APPEND table "  {\"${name}\", file${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nextern const EmbeddedFile ${SYMBOL}[] = {\n${table}")
string(APPEND body "  {nullptr, nullptr, 0},\n};\n")
# Rewrite only on a change, so an unchanged icon rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL body)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${body}")
