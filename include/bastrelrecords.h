// Bastrel, the host developer kit: host records and record arrays, number cells and
// dates. A host passes a record as three 32-bit words; the kit turns them into the
// record's bytes. Exported by ordinal (bastrel.def).
#pragma once
#include <windows.h>

#include "bastrel.h"

#ifndef BASTREL_API
#define BASTREL_API __declspec(dllimport)
#endif

extern "C" {

// The bytes of the record that the three words name, valid until its array is resized
// or freed; null when the words name no record.
BASTREL_API LPVOID WINAPI BastrelRecordLock(DWORD word0, DWORD word1, DWORD word2);
// The three words of element index (from 0) of a record array; FALSE when the array
// has no such element (the words are left as they were).
BASTREL_API BOOL WINAPI BastrelArrayGetRecord(HostArray array, DWORD* words, LONG index);
// Resizes dimension 1 of a record array so that indexes 0 to bound exist (-1: none);
// elements kept keep their bytes, new ones are zeroed. FALSE for another dimension, a
// bound below -1 or one the kit cannot hold.
BASTREL_API BOOL WINAPI BastrelArraySetUpperBound(HostArray array, LONG dimension, LONG bound);

// The bounds of dimension 1 of any host array (string or record array) written to lower
// and upper when given; non-zero when the array holds elements.
BASTREL_API BOOL WINAPI BastrelArrayGetRange(HostArray array, LONG* lower, LONG* upper);

// A number cell (length byte, then the stored bytes) to a 32-bit integer, the fraction
// dropped; FALSE when the cell is not a number or the value does not fit.
BASTREL_API BOOL WINAPI BastrelNumberToLong(const BYTE* cell, LONG* value);
// A 32-bit integer into a number cell.
BASTREL_API BOOL WINAPI BastrelNumberFromLong(LONG value, BYTE* cell);
// The host date of the parts (month 1-12) in the 13-byte buffer, which is answered;
// null when the parts are no date and time of day.
BASTREL_API BYTE* WINAPI BastrelDateFromParts(BYTE* buffer, LONG year, LONG month, LONG day, LONG hour, LONG minute,
                                             LONG second);

}  // extern "C"
