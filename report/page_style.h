// The inline style sheet and script of the report page (page_writer.cc).
#pragma once

// The style sheet, without its <style> element.
extern const char kPage_style[];
// The script, without its <script> element: the n and p keys move to the
// next and previous difference from where the reader is, with a "k / N"
// counter; ] and [ to the next and previous block; a check box shows the
// differences only; a collapsed row's button shows or hides its records.
extern const char kPage_script[];
