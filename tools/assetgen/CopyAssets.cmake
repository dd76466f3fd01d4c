# Copies the hand-written assets (everything under assets/ except the art manifest and READMEs) and the
# fonts into the generated asset tree. file(COPY) skips files whose time stamps already match, so running
# this on every build costs next to nothing, and edits to the data files reach the tree at once.
#   -DSOURCE=assets folder  -DDEST=asset tree  -DFONTS=font files separated by |
file(GLOB_RECURSE _files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(_f ${_files})
  if(_f MATCHES "^manifest/" OR _f MATCHES "(^|/)README[^/]*$")
    continue()
  endif()
  get_filename_component(_dir ${_f} DIRECTORY)
  file(COPY ${SOURCE}/${_f} DESTINATION ${DEST}/${_dir})
endforeach()
string(REPLACE "|" ";" _fonts "${FONTS}")
foreach(_font ${_fonts})
  if(EXISTS ${_font})
    file(COPY ${_font} DESTINATION ${DEST}/fonts)
  else()
    message(WARNING "Font ${_font} is missing; install fonts-liberation2 and fonts-dejavu-core.")
  endif()
endforeach()
