// A stored report's bytes changed as a damaged or foreign file would have them: the
// version of its header, the type word of one record. For the designer's and the
// control's tests, which open such files as a user does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> FileBytes(const std::string& path);
void PutFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The version word of the header record (103 for this program's files).
void SetReportVersion(std::vector<uint8_t>& report, uint16_t version);
// Sets the type word of the first record of the type whose bytes hold the text with its
// terminator; false when there is none.
bool SetRecordType(std::vector<uint8_t>& report, uint16_t type, const std::string& holding, uint16_t newType);
