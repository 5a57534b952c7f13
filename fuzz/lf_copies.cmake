# cmake -DFROM=<folder> -DTO=<folder> -P lf_copies.cmake
# Makes TO hold, for each .sma file in FROM, a copy with LF line ends where
# it has CR LF, as git or an upload may leave a plugin, and nothing else.
# The files hold no NUL byte, the one byte a CMake string cannot hold.
file(GLOB sources "${FROM}/*.sma")
file(REMOVE_RECURSE "${TO}")
file(MAKE_DIRECTORY "${TO}")
foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    file(READ "${source}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${TO}/${name}" "${text}")
endforeach()
