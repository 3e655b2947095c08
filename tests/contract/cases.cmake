# The contract suite's cases: each backend's driver runs them all.
set(contract_cases
  ${CMAKE_CURRENT_LIST_DIR}/contract_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_box_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modal_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mouse_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/timer_test.cpp
)
