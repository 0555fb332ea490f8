// The inline style sheet and script of the report page (page_writer.cc).
#pragma once

// The style sheet, without its <style> element.
extern const char kPage_style[];
// The script, without its <script> element: the n and p keys move to the
// next and previous difference, a collapsed row's button shows or hides the
// records under it.
extern const char kPage_script[];
