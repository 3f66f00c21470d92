# Warning flags and sanitizers, applied to every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic)
if(QUORVALENTA_WERROR)
  add_compile_options(-Werror)
endif()

if(QUORVALENTA_SANITIZE)
  add_compile_options(-fsanitize=${QUORVALENTA_SANITIZE} -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=${QUORVALENTA_SANITIZE})
endif()
