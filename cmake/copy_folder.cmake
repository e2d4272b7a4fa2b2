# Brings the copy of a folder up to date. Run with cmake -P, given:
#   FROM  the folder to copy
#   TO    the folder that receives its files
# A file is written only when its content differs from the copy already there, so a build
# of an unchanged tree rewrites nothing.
file(GLOB_RECURSE files RELATIVE "${FROM}" "${FROM}/*")
foreach(file IN LISTS files)
  configure_file("${FROM}/${file}" "${TO}/${file}" COPYONLY)
endforeach()
