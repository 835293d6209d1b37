// The library u8lcdres is its embedded bitmaps: qt_add_resources compiles them into objects that
// every program linking the library takes in whole. CMake wants a static library to have one
// source of its own, and this is it.
