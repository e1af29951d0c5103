target_sources(velorine_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChatView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Engagement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGame.cpp
)
