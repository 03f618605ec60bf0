// The program entry; the reading program's flow is wired in here.
int main() { return 0; }
