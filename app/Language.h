#pragma once

// The languages of the user interface, numbered as the settings store them.
enum class Language { English = 1, Chinese = 2 };
