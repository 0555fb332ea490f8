#include "platform/document_opener.h"

void Open_document(const std::string& name) { (void)name; }
