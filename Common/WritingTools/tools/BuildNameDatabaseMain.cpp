// Builds the names database file from a list of names, a name a line:
//   build_name_database LIST OUTPUT
#include "Common/WritingTools/MQNameDatabase.h"

#include "Common/Foundation/MQException.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: build_name_database LIST OUTPUT\n";
        return 2;
    }
    try {
        MQNameDatabase::BuildNameDatabase(argv[1], argv[2]);
    } catch (const MQException& failure) {
        std::cerr << "build_name_database: " << failure.GetMessage() << '\n';
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "build_name_database: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
