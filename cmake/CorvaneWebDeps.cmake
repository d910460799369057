# What the core needs from Debian's header-only libraries, for the WebAssembly build: a folder
# of links to nlohmann/json and fast_float alone, so that no other header of /usr/include can
# shadow Emscripten's own C library. Threads are not used there (the page's runs are single
# threaded in a Web Worker), so Threads::Threads is empty.
set(corvane_web_include ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${corvane_web_include})
foreach(dir nlohmann fast_float)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps.sh")
  endif()
  if(NOT EXISTS ${corvane_web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${corvane_web_include}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${corvane_web_include})
add_library(Threads::Threads INTERFACE IMPORTED)
include_directories(SYSTEM ${corvane_web_include})
