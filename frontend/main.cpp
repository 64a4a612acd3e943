// Program entry (filled in with the program).
int main() { return 0; }
