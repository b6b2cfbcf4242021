#pragma once
// Makes an edit box hold upper-case letters only: typed, pasted or set by code,
// "a" to "z" become "A" to "Z"; every other character stays as it is.
class QLineEdit;

void make_upper_case(QLineEdit* edit);
