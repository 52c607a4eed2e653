# cmake -DFILE=<path> -DMIN=<bytes> -DMAX=<bytes> -P check_size.cmake
file(SIZE "${FILE}" size)
if(size LESS MIN OR size GREATER MAX)
  message(FATAL_ERROR "${FILE}: ${size} bytes, outside ${MIN}..${MAX}")
endif()
message(STATUS "${FILE}: ${size} bytes")
