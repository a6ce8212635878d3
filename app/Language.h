#pragma once

// The languages of the user interface, numbered as the settings store them.
enum class Language { English = 1, Chinese = 2 };

// A stored number other than Chinese's reads as English.
inline Language languageOfCode(int code) { return code == int(Language::Chinese) ? Language::Chinese : Language::English; }
