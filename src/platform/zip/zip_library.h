#pragma once
// libzip is opened the first time one of its functions is called
// (zip_library.cpp). A caller that knows it will write an archive soon can
// open it ahead, on a thread of its own, while it prepares the content;
// the first call waits for that opening to end.
void preloadZipLibrary();
