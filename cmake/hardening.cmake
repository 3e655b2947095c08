# The hardening Debian builds its packages with: stack protector, format checks, fortified
# libc calls and a read-only, fully bound relocation table. Taken from dpkg-buildflags
# where it is installed, so the flags follow the distribution; else the same set by hand.
# Optimisation, debug information and file-prefix maps stay the build type's business.
if(NOT CMAKE_SYSTEM_NAME STREQUAL Linux)
  return()
endif()

set(hardening_compile -Wformat -Werror=format-security -fstack-protector-strong)
set(hardening_fortify -D_FORTIFY_SOURCE=2)
set(hardening_link -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-g|^-O|^-ffile-prefix-map=|^-fdebug-prefix-map=")
    set(${kind} ${flags})
  endforeach()
  set(hardening_fortify ${CPPFLAGS})
  list(FILTER hardening_fortify INCLUDE REGEX "^-D_FORTIFY_SOURCE")
  list(FILTER CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
  set(hardening_compile ${CPPFLAGS} ${CXXFLAGS})
  set(hardening_link ${LDFLAGS})
endif()

add_compile_options(${hardening_compile})
# glibc fortifies only optimised code, and says so in a warning otherwise.
add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${hardening_fortify}>")
add_link_options(${hardening_link})
message(STATUS "Hardening: ${hardening_compile}; ${hardening_fortify} when optimised; ${hardening_link}")
