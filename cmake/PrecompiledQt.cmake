# Parsing Qt's headers takes most of a widget file's compile time: the
# Qt-heavy targets parse them once, into a precompiled header.

# What most of the program's and the register's windows include.
set(QV_QT_WIDGET_HEADERS
  <QAction> <QApplication> <QComboBox> <QDialog> <QDialogButtonBox> <QDir> <QFileInfo>
  <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu> <QPainter>
  <QPushButton> <QSettings> <QString> <QTimer> <QVBoxLayout> <QWidget>)
# What the drawing includes.
set(QV_QT_PAINTER_HEADERS <QColor> <QFont> <QImage> <QPainter> <QPen> <QString>)

# qv_precompile_qt(target HEADERS...): the target's own precompiled header.
function(qv_precompile_qt target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  # moc's units compile slower with it than without.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# qv_share_qt_test_header(target LIBS...): the Qt Test programs of one folder
# share one precompiled header. Qt Test defines QT_TESTCASE_BUILDDIR per
# folder, so a header cannot serve two folders; its own target compiles
# nothing else, so no program's definitions reach it and all may use it.
function(qv_share_qt_test_header target)
  get_property(donor DIRECTORY PROPERTY QV_QT_TEST_HEADER_DONOR)
  if(NOT donor)
    set(donor ${target}_header)
    add_library(${donor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/Empty.cpp)
    target_link_libraries(${donor} PRIVATE ${ARGN} Qt6::Test)
    qv_precompile_qt(${donor} <QTest> ${QV_QT_TEST_HEADERS})
    set_property(DIRECTORY PROPERTY QV_QT_TEST_HEADER_DONOR ${donor})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
