// The program of a layer's link check: it holds the whole layer and nothing
// runs it; linking it is the check.
int main() {
  return 0;
}
