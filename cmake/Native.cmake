# The desktop build's setup, included by the top level before any folder is added: the sanitizer
# builds, the hardening of optimised builds and Qt.

if(TIMER555_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TIMER555_TSAN)
  if(TIMER555_SANITIZE)
    message(FATAL_ERROR "TIMER555_TSAN and TIMER555_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Optimised builds are hardened as Debian hardens its packages (the sanitizer and fuzzing builds
# bring their own instrumentation instead).
if(NOT TIMER555_SANITIZE AND NOT TIMER555_TSAN AND NOT TIMER555_BUILD_FUZZ)
  add_compile_options(-fstack-protector-strong
                      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
set(CMAKE_AUTOMOC ON)
