# Read by cpack before it packs: the time stamps in the package are the time of the last commit
# (or of the newest changelog entry outside a git checkout), unless SOURCE_DATE_EPOCH is set, so
# that the same commit gives the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C ${CPACK_DADOS_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR epoch STREQUAL "")
    execute_process(
      COMMAND dpkg-parsechangelog -l ${CPACK_DADOS_SOURCE_DIR}/packaging/changelog -S Timestamp
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
