# The network transport: the server's connection manager (on standalone Asio) and the
# client connection with its socket thread.
target_sources(wenlow_net PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/iocp_socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iocp_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_socket_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/client_endpoint.cpp
)
target_compile_definitions(wenlow_net PUBLIC ASIO_STANDALONE ASIO_NO_DEPRECATED)
