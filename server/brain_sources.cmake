# Dododuz's Markov brain, the Gazette store and messages, the totals log and the statistics
# series. They need only wenlow_net, so they form their own library that the server links.
if(NOT TARGET wenlow_brain)
  add_library(wenlow_brain STATIC
    ${PROJECT_SOURCE_DIR}/server/markov_brain.cpp
    ${PROJECT_SOURCE_DIR}/server/gazette_store.cpp
    ${PROJECT_SOURCE_DIR}/server/gazette_pages.cpp
    ${PROJECT_SOURCE_DIR}/server/statistics_clock.cpp
    ${PROJECT_SOURCE_DIR}/server/statistics_log.cpp
    ${PROJECT_SOURCE_DIR}/server/totals_log_file.cpp
  )
  target_include_directories(wenlow_brain PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(wenlow_brain PUBLIC wenlow_net wenlow_protocol)
  if(TARGET wenlow_server)
    target_link_libraries(wenlow_server PUBLIC wenlow_brain)
    # The brain and the Gazette behind the server core's service interfaces.
    target_sources(wenlow_server PRIVATE
      ${PROJECT_SOURCE_DIR}/server/markov_chat_brain.cpp
      ${PROJECT_SOURCE_DIR}/server/gazette_service.cpp
      ${PROJECT_SOURCE_DIR}/server/gazette_handlers.cpp
    )
  endif()
endif()
